#include "cli/jobs/stop_request.h"

#include <csignal>
#include <type_traits>

namespace dogpop_cli {
namespace {

// Written by the signal handler, read by the worker threads: a plain
// sig_atomic_t, which is an int wherever dogpop builds.
static_assert(std::is_same<std::sig_atomic_t, int>::value, "the stop flag is a sig_atomic_t");
volatile std::sig_atomic_t g_stop = 0;

extern "C" void on_interrupt(int signal_number) {
  g_stop = 1;
  std::signal(signal_number, SIG_DFL);  // a second Ctrl-C ends the program
}

}  // namespace

void catch_interrupts() { std::signal(SIGINT, on_interrupt); }

void stop_catching_interrupts() {
  std::signal(SIGINT, SIG_DFL);
}

const volatile int* stop_flag() { return &g_stop; }

bool stop_requested() { return g_stop != 0; }

}  // namespace dogpop_cli
