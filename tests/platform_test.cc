/*
 * Checks which bytes start a two-byte character, how a document is handed to the host's opener,
 * and how a time becomes local text. All three are tested against process-wide state (the locale,
 * PATH and TZ), so the tests put back what they change, or set the locale to "C" again, to keep
 * later tests unaffected. The opener tests replace the real launcher with a shell script and are
 * built only outside Windows.
 */
#include <stdlib.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/clock.h"
#include "platform/document_opener.h"
#include "platform/lead_byte.h"
#ifndef _WIN32
#include "tests/scoped_locale.h"
#endif
#include "tests/host_support.h"

namespace {

TEST(Lead_byte, CodePage932Ranges) {
  struct Case {
    unsigned char byte;
    bool lead;
  };
  // The lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; the cases stand on both sides of each of the
  // four edges, such as 0x9F and 0xA0.
  const Case cases[] = {
      {0x00, false}, {0x40, false}, {0x7F, false}, {0x80, false}, {0x81, true},
      {0x88, true},  {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false},
      {0xE0, true},  {0xEA, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    std::setlocale(LC_ALL, locale);
    for (const Case& c : cases)
      EXPECT_EQ(Is_lead_byte(c.byte), c.lead) << std::hex << int(c.byte) << " " << locale;
  }
  std::setlocale(LC_ALL, "C");
}

#ifndef _WIN32
// The host's own launcher: a fake opener first on PATH records the arguments it
// receives, NUL-separated, and writes to both output streams, which the caller
// must not see. Names stand as given under the C locale's codeset.
class Document_opener_test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Make_temp_dir("opener_");
    saved_path = getenv("PATH") ? getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    std::filesystem::remove_all(dir);
  }

  // May be called again within a test: the folder may already exist, the script is overwritten,
  // and PATH is rebuilt from the saved value, so it does not grow. The temporary stream closes at
  // the end of its statement, so the script is complete before it can be run.
  void Install_opener(const std::string& body) {
    const std::string bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    const std::string script = bin + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\n" << body;
    chmod(script.c_str(), 0755);
    setenv("PATH", (bin + ":" + saved_path).c_str(), 1);
  }

  void Install_recording_opener() {
    Install_opener("for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + dir +
                   "/args'\necho noise\necho noise >&2\n");
  }

  // A NUL cannot occur inside an argument, so a name with a line break still comes back as one
  // entry. Without a record file the result is empty.
  std::vector<std::string> Recorded_arguments() const {
    std::ifstream in(dir + "/args", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
  }

  std::string dir;
  std::string saved_path;
  Scoped_locale locale{"C"};
};

TEST_F(Document_opener_test, NameArrivesAsOneArgumentAndOutputIsDiscarded) {
  Install_recording_opener();
  // This file appears only if a shell interprets one of the names below instead of passing it on
  // as text.
  const std::string marker = dir + "/ran";
  struct Case {
    std::string name;
    std::string argument;
  };
  // A name that starts with a dash gains "./", so that the opener cannot take it for an option;
  // the others arrive unchanged.
  const Case cases[] = {
      {"Warning.dat", "Warning.dat"},
      {"比較リスト作成.xlsm", "比較リスト作成.xlsm"},
      {"two  words.txt", "two  words.txt"},
      {"a;touch " + marker, "a;touch " + marker},
      {"$(touch " + marker + ")", "$(touch " + marker + ")"},
      {"`touch " + marker + "` | & > x 'q' \"d\"", "`touch " + marker + "` | & > x 'q' \"d\""},
      {"line\nbreak", "line\nbreak"},
      {"-h", "./-h"},
      {"--version", "./--version"},
  };
  for (const Case& c : cases) {
    // Otherwise an opener that failed to start could pass on the record of the case before.
    std::filesystem::remove(dir + "/args");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Open_document(c.name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The opener has finished when Open_document returns.
    EXPECT_EQ(Recorded_arguments(), std::vector<std::string>{c.argument});
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// There is nothing to compare here: the test passes when each call returns and the test program
// lives on.
TEST_F(Document_opener_test, MissingOrFailingOpenerIsHarmless) {
  const std::string empty = dir + "/empty";
  std::filesystem::create_directory(empty);
  setenv("PATH", empty.c_str(), 1);
  Open_document("Warning.dat");
  setenv("PATH", "", 1);
  Open_document("Warning.dat");

  Install_opener("exit 3\n");
  Open_document("Warning.dat");
  // `$$` is the script's own process, so this opener ends by a signal rather than with an exit
  // code.
  Install_opener("kill -9 $$\n");
  Open_document("Warning.dat");
}
#endif

class Clock_test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    // An unset TZ and an empty one are different settings, so the flag tells TearDown whether to
    // restore the variable or remove it.
    had_tz = tz != nullptr;
    if (had_tz) saved_tz = tz;
  }
  void TearDown() override {
    if (had_tz) {
      Set_environment("TZ", saved_tz);
    } else {
      Unset_environment("TZ");
    }
    tzset();
  }
  bool had_tz = false;
  std::string saved_tz;
};

TEST_F(Clock_test, LocalDateTimeInTheCLocale) {
  struct Case {
    const char* tz;
    std::time_t when;
    const char* format;
    const char* text;
  };
  // "%c" of the C locale is the C run-time's: glibc's on POSIX, the system
  // run-time's on Windows.
#ifdef _WIN32
  const Case cases[] = {
      {"UTC0", 0, "%c", "01/01/70 00:00:00"},
      {"JST-9", 0, "%c", "01/01/70 09:00:00"},
      {"UTC0", 1000000000, " %c %%c ", " 09/09/01 01:46:40 %c "},
      {"JST-9", 1000000000, "%Y/%m/%d %H:%M:%S", "2001/09/09 10:46:40"},
      {"UTC0", 0, "", ""},
  };
  const char* const other_locale = "Japanese_Japan.932";
#else
  // In TZ the sign counts from local time to UTC, so "JST-9" is nine hours ahead: second 0 reads
  // 09:00:00. "%%c" must come out as a plain "%c", not as a second date, and an empty format must
  // give an empty text.
  const Case cases[] = {
      {"UTC0", 0, "%c", "Thu Jan  1 00:00:00 1970"},
      {"JST-9", 0, "%c", "Thu Jan  1 09:00:00 1970"},
      {"UTC0", 1000000000, " %c %%c ", " Sun Sep  9 01:46:40 2001 %c "},
      {"JST-9", 1000000000, "%Y/%m/%d %H:%M:%S", "2001/09/09 10:46:40"},
      {"UTC0", 0, "", ""},
  };
  const char* const other_locale = "C.UTF-8";
#endif
  // Whatever the program's locale is, the text is that of the C locale.
  std::setlocale(LC_ALL, other_locale);
  for (const Case& c : cases) {
    Set_environment("TZ", c.tz);
    // Makes the C library take up the zone just set.
    tzset();
    EXPECT_EQ(Local_date_time_text(c.format, c.when), c.text) << c.tz << " " << c.format;
  }
  std::setlocale(LC_ALL, "C");
  // The two readings around the call allow for a second that ticks over in between.
  const std::time_t before = std::time(nullptr);
  const std::time_t now = Now_seconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
