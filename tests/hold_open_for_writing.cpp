// Stands in for the logger in the Windows window tests: holds a file open for writing, as a
// program that writes it does, and signals the inherited event once it does; then waits to be
// ended. Usage: hold_open_for_writing.exe FILE EVENT-HANDLE

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const auto event = reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10));
    SetEvent(event);
    Sleep(INFINITE);
    return 0;
}
