// The resources of the two Windows executables, read back from the built
// files as Windows reads them: the application manifest and the version
// information. Windows only.
#ifdef _WIN32

#include <windows.h>

#include <string>

#include "gtest/gtest.h"
#include "tests/e2e_harness.h"

namespace {

// The application manifest of the executable `path`; empty when it has none.
std::string Manifest_of(const std::string& path) {
  const HMODULE module = LoadLibraryExW(std::filesystem::path(path).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string manifest;
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  if (loaded != nullptr) {
    manifest.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
  }
  FreeLibrary(module);
  return manifest;
}

// The text `name` of the version information's English block, as UTF-8;
// "<none>" when it is not there.
std::string Version_text(const std::string& path, const std::wstring& name) {
  const std::wstring file = std::filesystem::path(path).wstring();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  std::string block(size, '\0');
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return "<none>";
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = L"\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return "<none>";
  const std::wstring text(static_cast<const wchar_t*>(value));
  return std::filesystem::path(text).string();
}

class Windows_resources : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string name = GetParam();
    path = e2e::Program_of_this_build(name == "vergla" ? "entry" : "report", name);
    ASSERT_FALSE(path.empty()) << "no " << name << ".exe in the build tree";
  }
  std::string path;
};

TEST_P(Windows_resources, TheManifestAllowsLongPathsOnWindows10And11AsTheInvoker) {
  const std::string manifest = Manifest_of(path);
  ASSERT_FALSE(manifest.empty()) << path << " has no manifest";
  for (const char* part : {
           "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
           "true</longPathAware>",
           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
           "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
       }) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
  }
  // Names are converted from code page 932 explicitly, whatever the ANSI code page.
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("name=\"" + std::string(GetParam()) + "\" version=\""), std::string::npos)
      << manifest;
}

TEST_P(Windows_resources, TheVersionInformationNamesTheProductAndItsVersion) {
  const std::string name = GetParam();
  EXPECT_EQ(Version_text(path, L"ProductName"), "vergla");
  EXPECT_EQ(Version_text(path, L"ProductVersion"), VERGLA_VERSION);
  EXPECT_EQ(Version_text(path, L"FileVersion"), VERGLA_VERSION);
  EXPECT_EQ(Version_text(path, L"OriginalFilename"), name + ".exe");
  EXPECT_EQ(Version_text(path, L"FileDescription").rfind(name, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Windows_resources,
                         ::testing::Values("vergla", "vergla-report"), [](const auto& info) {
                           return std::string(info.param) == "vergla" ? "vergla" : "report";
                         });

}  // namespace

#endif  // _WIN32
