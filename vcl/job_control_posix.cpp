/*
 * Sets three terminal stop signals to ignored process-wide, which child programs inherit.
 */
#include <csignal>
#include <initializer_list>

#include "vcl/job_control.h"

namespace vcl {

void IgnoreJobControlStops() {
  for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) std::signal(stop, SIG_IGN);
}

}  // namespace vcl
