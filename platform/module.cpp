/*
 * Finds a module's shared object from the program's own place, loads it and looks up entries in
 * it. The first attempt's handle or error is kept by name until the process ends, so a failed load
 * is not tried again. One mutex covers both loading and lookup.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path short without an error, so a full buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

struct TLoaded {
  void* handle = nullptr;
  std::string error;
};

// A program of the build tree that is not in the programs' folder (a test)
// loads the modules built beside them.
std::string FileOf(const std::string& name) {
  const std::string program = ProgramFolder();
  const std::string installed = ModuleFolder() + "/" + name + ".so";
  const std::string buildTree = WQ_BUILD_TREE;
  // The slash keeps a program in /src/build2 from matching a build tree /src/build.
  if (::access(installed.c_str(), F_OK) == 0 || !program.starts_with(buildTree + "/"))
    return installed;
  return std::string(WQ_BUILD_MODULES) + "/" + name + ".so";
}

}  // namespace

std::string ModuleFolder() { return ProgramFolder() + "/" + WQ_MODULES_FROM_BIN; }

void* ModuleEntry(const char* name, const char* entry, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, TLoaded> loaded;
  const std::lock_guard<std::mutex> hold(mutex);
  auto [it, fresh] = loaded.try_emplace(name);
  TLoaded& module = it->second;
  if (fresh) {
    const std::string file = FileOf(name);
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    module.handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
      // Reading dlerror clears it, so it is called once and kept.
      const char* why = ::dlerror();
      module.error = why ? why : file + ": cannot be loaded";
    }
  }
  if (!module.handle) {
    error = module.error;
    return nullptr;
  }
  ::dlerror();
  void* found = ::dlsym(module.handle, entry);
  if (!found) error = std::string(name) + ".so has no " + entry;
  return found;
}
