#include "platform/mapped_file.h"

#ifdef _WIN32

bool Map_input_file(const std::filesystem::path&, const std::string&, Mapped_file_cut_hook,
                    std::shared_ptr<char[]>&, std::size_t&) {
  return false;
}

void Release_mapped_pages(const char*, std::size_t) {}

#else

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/whole_pages.h"

namespace {

// Below this size a read costs no more than a mapping and its page tables.
constexpr std::size_t kSmallest_mapped = std::size_t{1} << 20;

// Mapped files held at once; one more is read instead. A run holds two per
// block it compares.
constexpr int kMapping_slots = 64;

struct Mapping {
  const char* begin;
  std::size_t size;
  std::string name;
  Mapped_file_cut_hook on_cut;
};

// The signal handler reads the slots as they stand: a mapping is put in or
// taken out in one atomic step, and unmapped only once it is out.
std::atomic<const Mapping*> slots[kMapping_slots];

struct sigaction previous_bus_action;

void On_bus_error(int signal_number, siginfo_t* info, void* context) {
  const char* address = static_cast<const char*>(info->si_addr);
  for (auto& slot : slots) {
    const Mapping* mapping = slot.load();
    if (mapping != nullptr && address >= mapping->begin &&
        address < mapping->begin + mapping->size) {
      mapping->on_cut(mapping->name);
    }
  }
  // Not a mapped input: the handler from before takes the signal, or else
  // the default action when the faulting access runs again.
  if ((previous_bus_action.sa_flags & SA_SIGINFO) != 0) {
    previous_bus_action.sa_sigaction(signal_number, info, context);
    return;
  }
  sigaction(SIGBUS, &previous_bus_action, nullptr);
  if (info->si_code <= 0) raise(signal_number);  // sent, not raised by an access
}

void Install_bus_handler() {
  struct sigaction action {};
  action.sa_sigaction = On_bus_error;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous_bus_action);
}

// Unmaps a mapped file once its slot no longer shows it.
struct Unmapper {
  std::atomic<const Mapping*>* slot;
  void operator()(char* bytes) const {
    const Mapping* mapping = slot->exchange(nullptr);
    munmap(bytes, mapping->size);
    delete mapping;
  }
};

std::atomic<const Mapping*>* Free_slot(const Mapping* mapping) {
  for (auto& slot : slots) {
    const Mapping* empty = nullptr;
    if (slot.compare_exchange_strong(empty, mapping)) return &slot;
  }
  return nullptr;
}

}  // namespace

bool Map_input_file(const std::filesystem::path& host_name, const std::string& name,
                    Mapped_file_cut_hook on_cut, std::shared_ptr<char[]>& data, std::size_t& size) {
  static std::once_flag installed;
  std::call_once(installed, Install_bus_handler);
  const int descriptor = open(host_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status {};
  void* area = MAP_FAILED;
  std::size_t length = 0;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<uintmax_t>(status.st_size) >= kSmallest_mapped &&
      static_cast<uintmax_t>(status.st_size) <= SIZE_MAX / 2) {
    length = static_cast<std::size_t>(status.st_size);
    // Every page is mapped at once: all of them are read right away.
    area = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
  }
  close(descriptor);
  if (area == MAP_FAILED) return false;
  char* bytes = static_cast<char*>(area);
  const Mapping* mapping = new Mapping{bytes, length, name, on_cut};
  std::atomic<const Mapping*>* slot = Free_slot(mapping);
  if (slot == nullptr) {
    munmap(area, length);
    delete mapping;
    return false;
  }
  data = std::shared_ptr<char[]>(bytes, Unmapper{slot});
  size = length;
  return true;
}

void Release_mapped_pages(const char* begin, std::size_t length) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (auto& slot : slots) {
    const Mapping* mapping = slot.load();
    if (mapping == nullptr) continue;
    const Whole_pages pages =
        Whole_pages_inside(mapping->begin, mapping->size, begin, length, page);
    // A read-only private mapping that was never written to reads its dropped
    // pages back from the file.
    if (pages.length > 0) madvise(pages.first, pages.length, MADV_DONTNEED);
  }
}

#endif
