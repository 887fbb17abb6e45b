#pragma once
// Memory given back to the system. The C library keeps memory that was freed
// for later use by the process; after a window that held a list of many years
// is gone, that is megabytes the program would otherwise keep for as long as it
// runs.

// Returns what is free of the process's memory to the system.
void ReturnFreedMemory();
