// Throughput of the record file: reading text lines and binary records,
// counting line ends, and writing lines through the width-one stream.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "base/file_basis.h"
#include "benchmark/benchmark.h"

namespace {

constexpr std::size_t kLines = 500000;
constexpr std::size_t kLine_length = 80;

// A text file of kLines lines of kLine_length characters with CR LF ends,
// written once per process and removed at exit.
const std::string& Text_file() {
  static const std::string path = [] {
    std::string pattern = "/tmp/file_basis_bench_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    std::ofstream out(pattern, std::ios::binary);
    const std::string line = std::string(kLine_length, 'x') + "\r\n";
    for (std::size_t i = 0; i < kLines; ++i) out << line;
    std::atexit([] { std::remove(Text_file().c_str()); });
    return pattern;
  }();
  return path;
}

// Silences the open and close traces while a benchmark runs.
struct Quiet {
  Quiet() : saved(std::cout.rdbuf(nullptr)) {}
  ~Quiet() { std::cout.rdbuf(saved); }
  std::streambuf* saved;
};

void Read_text_records(benchmark::State& state) {
  const std::string& path = Text_file();
  Quiet quiet;
  for (auto _ : state) {
    File_Basis file;
    file.Open(File_Basis::kIn_text, path, "bench", __LINE__, 0);
    std::string text;
    while (file.Get_record(text) == 2) benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLines * (kLine_length + 2)));
}
BENCHMARK(Read_text_records)->Unit(benchmark::kMillisecond);

void Read_binary_records(benchmark::State& state) {
  const std::string& path = Text_file();
  Quiet quiet;
  for (auto _ : state) {
    File_Basis file;
    file.Open(File_Basis::kIn_binary, path, "bench", __LINE__, static_cast<int>(state.range(0)));
    std::string text;
    while (file.Get_record(text) == 2) benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLines * (kLine_length + 2)));
}
BENCHMARK(Read_binary_records)->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);

// The one read of a compared file: all of it into memory, its line ends counted.
void Read_whole_input(benchmark::State& state) {
  const std::string& path = Text_file();
  Quiet quiet;
  for (auto _ : state) {
    File_Basis file;
    file.Open(File_Basis::kIn_text, path, "bench", __LINE__, 0);
    Input_bytes bytes;
    benchmark::DoNotOptimize(file.Read_whole_input(bytes, nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLines * (kLine_length + 2)));
}
BENCHMARK(Read_whole_input)->Unit(benchmark::kMillisecond);

void Write_text_lines(benchmark::State& state) {
  const std::string path = Text_file() + ".out";
  const std::string line(kLine_length, 'y');
  Quiet quiet;
  for (auto _ : state) {
    File_Basis file;
    file.Open(File_Basis::kOut_text, path, "bench", __LINE__, 0);
    file.Set_Separate(2, '\n');
    for (std::size_t i = 0; i < kLines; ++i) {
      file.Get_stream() << line;
      file.Put_Separate(4, 1);
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLines * (kLine_length + 1)));
}
BENCHMARK(Write_text_lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
