#pragma once
// Parts of the program that a child reaches only now and then (backups, reading
// aloud, spelling help) live in modules of their own with the libraries they
// bring, loaded the first time they are needed: starting the program loads
// none of them. A module is a shared object named "<name>.so" in the program's
// module folder; it stays loaded once loaded.

#include <string>

// The address of entry in module name, or null with error saying why not (the
// file looked for and the loader's own words). Safe from any thread.
void* ModuleEntry(const char* name, const char* entry, std::string& error);

// The object a module's entry (a function without arguments) gives, or null
// with error set.
template <class T>
T* LoadModule(const char* name, const char* entry, std::string& error) {
  void* found = ModuleEntry(name, entry, error);
  return found ? reinterpret_cast<T* (*)()>(found)() : nullptr;
}

// The folder where the modules are looked for first: the library folder of an
// installation, found from the program's own place, so that an installed
// program and one in the build tree each load their own.
std::string ModuleFolder();

// Marks a module's entry, which the program finds by its name.
#define WQ_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
