// Ctrl-C during a long run (fits with calibrated intervals, plans): the first
// asks the work to stop, so zones in flight give up within moments, no
// further zone starts and no report is written; a second ends the program at
// once, as Ctrl-C always does.
#pragma once

namespace dogpop_cli {

// From here on the first Ctrl-C (SIGINT) sets the stop flag.
void catch_interrupts();

// The work is done: from here the first Ctrl-C ends the program at once, as
// it always does (a report waiting on a FIFO no one reads is not stuck).
void stop_catching_interrupts();

// The flag the analysis layer reads (nonzero: stop).
const volatile int* stop_flag();

bool stop_requested();

}  // namespace dogpop_cli
