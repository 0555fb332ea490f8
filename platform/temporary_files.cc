#include "platform/temporary_files.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/held_output.h"
#include "platform/thread_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

using Host_char = std::filesystem::path::value_type;

// Each slot holds a copy of a registered name, or null. A signal handler reads
// the slots as they stand: a name is put in or taken out in one atomic step,
// and freed only once it is out.
std::atomic<Host_char*> slots[kTemporary_file_slots];

Host_char* Copy_of(const std::filesystem::path& host_name) {
  const auto& text = host_name.native();
  Host_char* copy = new Host_char[text.size() + 1];
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(Host_char));
  return copy;
}

bool Same(const Host_char* a, const Host_char* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

void Remove_file(const Host_char* name) {
#ifdef _WIN32
  DeleteFileW(name);
#else
  unlink(name);
#endif
}

#ifdef _WIN32

BOOL WINAPI On_console_event(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT)
    Remove_temporary_files();
  return FALSE;  // the default handling ends the process
}

#else

void On_signal(int signal_number) {
  Remove_temporary_files();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

#endif

// Registrations and removals from the registry come from every thread that
// writes (blocks are compared side by side); one at a time, so that a name
// is never read while another thread frees it. A signal handler takes no
// lock: it only reads the slots.
Thread_lock& Registry_mutex() {
  static Thread_lock* const mutex = new Thread_lock;  // never destroyed: used until the end
  return *mutex;
}

// About a tenth of a second of waiting for the creations under way.
constexpr long kCreation_wait_spins = 100000000;

// Creations under way, and whether the calling thread's is one; set once
// the removal has begun.
std::atomic<int> creations{0};
thread_local bool creating_here = false;
std::atomic<bool> removing{false};

}  // namespace

Temporary_file_creation::Temporary_file_creation() {
  ++creations;
  if (removing.load()) {
    --creations;
    Wait_until_the_process_ends();
  }
  creating_here = true;
}

Temporary_file_creation::~Temporary_file_creation() {
  --creations;
  creating_here = false;
}

void Register_temporary_file(const std::filesystem::path& host_name) {
  std::lock_guard<Thread_lock> lock(Registry_mutex());
  Host_char* copy = Copy_of(host_name);
  for (auto& slot : slots) {
    Host_char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, copy)) return;
  }
  delete[] copy;  // no slot left: the file is not removed at an interrupt
}

void Unregister_temporary_file(const std::filesystem::path& host_name) {
  std::lock_guard<Thread_lock> lock(Registry_mutex());
  for (auto& slot : slots) {
    Host_char* held = slot.load();
    if (held != nullptr && Same(held, host_name.c_str()) &&
        slot.compare_exchange_strong(held, nullptr)) {
      delete[] held;
      return;
    }
  }
}

void Remove_temporary_files() {
  removing = true;
  // Every creation begun elsewhere ends in a moment; this thread's own, if it
  // was interrupted in one, never goes on. The wait is bounded: a handler
  // that interrupted a thread holding the registry's lock must not wait for
  // a creation that waits for that lock.
  const int own = creating_here ? 1 : 0;
  for (long spins = 0; creations.load() > own && spins < kCreation_wait_spins; ++spins) {
  }
  // The names stay in their slots: a handler must not free, and removing a
  // file twice is harmless.
  for (auto& slot : slots) {
    const Host_char* held = slot.load();
    if (held != nullptr) Remove_file(held);
  }
}

void Remove_temporary_files_on_interrupt() {
#ifdef _WIN32
  SetConsoleCtrlHandler(On_console_event, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = On_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}
