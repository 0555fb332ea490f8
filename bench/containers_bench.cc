// Costs of the container operations the comparison engine leans on: filling
// and walking a record-sized array, the running unmatched-range list (Find
// then Add_copy), the exchange sort, and the range complement of a record.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "containers/int_pair.h"
#include "containers/t_array.h"
#include "containers/t_list.h"

namespace {

void Array_fill_and_walk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Int_Pair element;
  for (auto _ : state) {
    T_Array<Int_Pair> array(n, "bench");
    for (int k = 0; k < n; ++k) array.Add_element(&element, 1);
    int64_t seen = 0;
    for (int status = array.Get_first(); status == 2; status = array.Get_next()) {
      seen += array.Get_current() != nullptr;
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Array_fill_and_walk)->Arg(1000)->Arg(1000000);

void Array_slot_table_read(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Int_Pair element;
  T_Array<Int_Pair> array(n, "bench");
  for (int k = 0; k < n; ++k) array.Add_element(&element, 1);
  for (auto _ : state) {
    const auto* elements = array.Get_elements();
    int64_t seen = 0;
    for (int k = 0; k < n; ++k) seen += elements[k] != nullptr;
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Array_slot_table_read)->Arg(1000000);

// Records `n` ranges of which `distinct` differ, as the character comparison
// keeps its running list: a range seen again only counts up its link's tag.
void Running_range_list(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int distinct = static_cast<int>(state.range(1));
  for (auto _ : state) {
    T_List_Save<Int_Pair> list;
    for (int k = 0; k < n; ++k) {
      const Int_Pair range(k % distinct, 1);
      list.Set_cursor_head();
      if (list.Find(1, range) != nullptr) {
        ++list.Get_cursor_node()->tag;
      } else {
        list.Add_copy(range);
      }
    }
    benchmark::DoNotOptimize(list.Get_cnt());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Running_range_list)->Args({10000, 10})->Args({10000, 1000});

void Exchange_sort(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    T_List_Save<Int_Pair> list;
    for (int k = n; k > 0; --k) list.Add_copy(Int_Pair(k, 1));
    state.ResumeTiming();
    list.Sort(1);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Exchange_sort)->Arg(100)->Arg(1000);

void Complement_of_a_record(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  T_List_Save<Int_Pair> covered;
  for (int k = 0; k < n; ++k) covered.Add_copy(Int_Pair(3 * k, 2));
  for (auto _ : state) {
    T_List_Save<Int_Pair> out;
    Int_Pair staging;
    staging.Complement(1, &covered, &out, 0, 3 * n);
    benchmark::DoNotOptimize(out.Get_cnt());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Complement_of_a_record)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
