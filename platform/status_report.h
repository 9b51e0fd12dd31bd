// The status convention shared by our stand-ins for the platform routines:
// IFAIL = 1 on entry asks for silence; 0 or -1 also asks for one line on
// standard error whenever the status on return is not 0.
#pragma once

namespace dogpop {

// Stores `status` in *ifail, first writing "dogpop: ROUTINE: IFAIL = s: WHY"
// to standard error when the caller asked for messages and status != 0.
void report_status(const char* routine, int* ifail, int status, const char* why);

}  // namespace dogpop
