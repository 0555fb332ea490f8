// A browser driven through its DevTools protocol on a pipe, for the browser
// test of the report page: chromium started with --remote-debugging-pipe
// reads commands on its descriptor 3 and writes answers on 4, each message a
// JSON text ended by a NUL byte. POSIX only, like the test that uses it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

class Devtools_pipe {
 public:
  // Starts the browser with `arguments` (the program first); false when it
  // could not be started.
  bool Start(std::vector<std::string> arguments) {
    int to_browser[2];
    int from_browser[2];
    if (pipe(to_browser) != 0 || pipe(from_browser) != 0) return false;
    arguments.push_back("--remote-debugging-pipe");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Descriptors 3 and 4 are the protocol's; the pipes' own ends are moved
      // out of the way first so that no dup2 overwrites one still needed.
      const int in = fcntl(to_browser[0], F_DUPFD, 10);
      const int out = fcntl(from_browser[1], F_DUPFD, 10);
      dup2(in, 3);
      dup2(out, 4);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_browser[0]);
    close(from_browser[1]);
    write_ = to_browser[1];
    read_ = from_browser[0];
    return pid_ > 0;
  }

  ~Devtools_pipe() {
    if (write_ >= 0) close(write_);
    if (read_ >= 0) close(read_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Sends a command (`params` a JSON object, `session` empty for the
  // browser's own) and returns its answer, or "" after `seconds`.
  std::string Call(const std::string& method, const std::string& params,
                   const std::string& session = "", int seconds = 30) {
    const int id = ++last_id_;
    std::string message =
        "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
    if (!session.empty()) message += ",\"sessionId\":\"" + session + "\"";
    message += "}";
    message.push_back('\0');
    if (write(write_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
      return "";
    }
    const std::string wanted = "{\"id\":" + std::to_string(id) + ",";
    const time_t end = time(nullptr) + seconds;
    while (time(nullptr) < end) {
      const std::size_t nul = buffer_.find('\0');
      if (nul != std::string::npos) {
        std::string answer = buffer_.substr(0, nul);
        buffer_.erase(0, nul + 1);
        if (answer.starts_with(wanted)) return answer;
        continue;  // an event, or the answer to another command
      }
      pollfd ready{read_, POLLIN, 0};
      if (poll(&ready, 1, 1000) <= 0) continue;
      char chunk[65536];
      const ssize_t got = read(read_, chunk, sizeof chunk);
      if (got <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
    return "";
  }

  // The text of the first string field `name` in `json`, each escaped
  // character taken as it stands (enough for the ASCII texts the test reads
  // back).
  static std::string Field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) return "";
    std::string value;
    for (std::size_t k = at + key.size(); k < json.size() && json[k] != '"'; ++k) {
      if (json[k] == '\\' && k + 1 < json.size()) ++k;
      value += json[k];
    }
    return value;
  }

 private:
  pid_t pid_ = -1;
  int write_ = -1;
  int read_ = -1;
  int last_id_ = 0;
  std::string buffer_;
};
