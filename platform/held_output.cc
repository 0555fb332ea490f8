/*
 * Holds what a thread writes to the console streams, in order with queued actions, until Replay
 * carries it out on std::cout and std::cerr. Hold_output_on_this_thread picks the thread's
 * Held_output; Console_stream then returns its streams, whose buffers pass the text to Write. A
 * fatal diagnostic goes to a fixed buffer instead: Begin_fatal claims it for one thread, Write
 * fills it, and End_fatal records the code, tells the watcher and never returns. A thread that has
 * to stop is parked, not ended.
 */
#include "platform/held_output.h"

#include <cstring>
#include <iostream>
#include <streambuf>

#include "platform/thread_lock.h"

namespace {

thread_local Held_output* held_here = nullptr;
std::atomic<bool> held_threads_stopped{false};

}  // namespace

// An unbuffered stream buffer that hands every write to its held output.
class Held_output::Buffer : public std::streambuf {
 public:
  Buffer(Held_output& owner, Standard_stream stream) : owner_(owner), stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    owner_.Write(stream_, std::string_view(&byte, 1));
    return c;
  }
  // Reports the full count even when Write drops or cuts the text, so the stream never enters a
  // failed state.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count > 0) owner_.Write(stream_, std::string_view(text, static_cast<std::size_t>(count)));
    return count;
  }

 private:
  Held_output& owner_;
  Standard_stream stream_;
};

Held_output::Held_output()
    : output_buffer_(std::make_unique<Buffer>(*this, Standard_stream::output)),
      error_buffer_(std::make_unique<Buffer>(*this, Standard_stream::error)),
      output_stream_(std::make_unique<std::ostream>(output_buffer_.get())),
      error_stream_(std::make_unique<std::ostream>(error_buffer_.get())) {}

Held_output::~Held_output() = default;

std::ostream& Held_output::Stream(Standard_stream stream) {
  return stream == Standard_stream::output ? *output_stream_ : *error_stream_;
}

// Either returns with the lock still held or does not return. The lock is released before parking
// because Tell_watcher takes mutex_ again, and a parked thread would otherwise keep it for good.
void Held_output::Check_may_hold(std::unique_lock<Thread_lock>& lock) {
  if (held_threads_stopped.load() || fatal_begun_) {
    lock.unlock();
    Park();
  }
}

void Held_output::Write(Standard_stream stream, std::string_view text) {
  std::unique_lock<Thread_lock> lock(mutex_);
  if (fatal_begun_ && !fatal_ended_ && std::this_thread::get_id() == fatal_thread_) {
    // The diagnostic's text (it writes to standard error only), cut at the
    // buffer's end: nothing is allocated.
    if (stream != Standard_stream::error) return;
    // With 10 bytes of room, a text of 25 adds its first 10, and later texts add nothing.
    const std::size_t room = kFatal_text_size - fatal_size_;
    const std::size_t size = text.size() < room ? text.size() : room;
    std::memcpy(fatal_text_ + fatal_size_, text.data(), size);
    fatal_size_ += size;
    return;
  }
  // Once the run is ending the text is dropped; the thread stops at its
  // next action or open, when none of its files is open.
  if (held_threads_stopped.load() || fatal_begun_) return;
  // Neighbouring texts for one stream share an event; an action or a change of stream starts a new
  // one, which keeps the order. Output "a", output "b", error "c" make two events.
  if (!events_.empty() && !events_.back().action && events_.back().stream == stream) {
    events_.back().text.append(text);
    return;
  }
  Event event;
  event.stream = stream;
  event.text.assign(text);
  events_.push_back(std::move(event));
}

void Held_output::Later(std::function<void()> action) {
  std::unique_lock<Thread_lock> lock(mutex_);
  Check_may_hold(lock);
  Event event;
  event.action = std::move(action);
  events_.push_back(std::move(event));
}

void Held_output::Checkpoint() {
  std::unique_lock<Thread_lock> lock(mutex_);
  Check_may_hold(lock);
}

void Held_output::Hold_memory(std::size_t bytes) {
  std::lock_guard<Thread_lock> lock(mutex_);
  memory_held_ += bytes;
}

std::size_t Held_output::Memory_held() const {
  std::lock_guard<Thread_lock> lock(mutex_);
  return memory_held_;
}

// Runs the actions on the calling thread with mutex_ held, each at its place among the texts.
void Held_output::Replay() {
  std::lock_guard<Thread_lock> lock(mutex_);
  const std::size_t count = fatal_begun_ ? events_before_fatal_ : events_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Event& event = events_[i];
    if (event.action) {
      event.action();
    } else {
      std::ostream& stream = event.stream == Standard_stream::output ? std::cout : std::cerr;
      stream.write(event.text.data(), static_cast<std::streamsize>(event.text.size()));
    }
  }
  events_.clear();
  events_.shrink_to_fit();
}

// The first thread to get here owns the diagnostic. A later one finds fatal_begun_ set and is
// parked, so fatal_thread_ is not overwritten.
void Held_output::Begin_fatal() {
  std::unique_lock<Thread_lock> lock(mutex_);
  Check_may_hold(lock);
  fatal_begun_ = true;
  fatal_thread_ = std::this_thread::get_id();
  events_before_fatal_ = events_.size();
}

bool Held_output::In_fatal_here() const {
  std::lock_guard<Thread_lock> lock(mutex_);
  return fatal_begun_ && !fatal_ended_ && std::this_thread::get_id() == fatal_thread_;
}

void Held_output::Note_pause() {
  std::lock_guard<Thread_lock> lock(mutex_);
  fatal_pause_ = true;
}

void Held_output::End_fatal(int code) {
  {
    // The code and the ended flag change under one lock, so whoever sees the flag under mutex_
    // sees the code too. The block ends before Tell_watcher, which locks again.
    std::lock_guard<Thread_lock> lock(mutex_);
    fatal_code_ = code;
    fatal_ended_ = true;
  }
  Tell_watcher();
  Wait_until_the_process_ends();
}

void Held_output::Set_watcher(void (*watcher)(void* context), void* context) {
  std::lock_guard<Thread_lock> lock(mutex_);
  watcher_ = watcher;
  watcher_context_ = context;
}

// Copies the pointers under the lock but calls the watcher without it, so the watcher can use
// methods that take mutex_.
void Held_output::Tell_watcher() {
  void (*watcher)(void*) = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<Thread_lock> lock(mutex_);
    watcher = watcher_;
    context = watcher_context_;
  }
  if (watcher != nullptr) watcher(context);
}

void Held_output::Park() {
  // Set before the watcher is told, so that it already finds the thread marked as parked.
  parked_ = true;
  Tell_watcher();
  Wait_until_the_process_ends();
}

Held_output* Held_output_of_this_thread() { return held_here; }

void Hold_output_on_this_thread(Held_output* held) { held_here = held; }

std::ostream& Console_stream(Standard_stream stream) {
  if (held_here != nullptr) return held_here->Stream(stream);
  return stream == Standard_stream::output ? std::cout : std::cerr;
}

// Only sets the flag, without waiting: a thread stops when it next reaches Check_may_hold.
void Stop_held_threads() { held_threads_stopped = true; }

void Resume_held_threads() { held_threads_stopped = false; }

bool Held_threads_stopped() { return held_threads_stopped.load(); }

void Wait_until_the_process_ends() {
  static Thread_lock* const mutex = new Thread_lock;  // never destroyed: waited on at the end
  static Thread_condition* const never = new Thread_condition;
  std::unique_lock<Thread_lock> lock(*mutex);
  // Nothing notifies this condition, and the loop sends a spurious wake-up back to waiting.
  for (;;) never->wait(lock);
}
