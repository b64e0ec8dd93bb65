#pragma once
// The program's start-up: assembles the shell, has the application context made and hands the
// main thread to the event loop for the rest of the process's life.
namespace pelmora {

[[noreturn]] void run_app();

}  // namespace pelmora
