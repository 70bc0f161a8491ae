#pragma once

#include <functional>
#include <ostream>

namespace prepay {

// Runs `session` and gives its exit status. An exception escaping it is a
// fault of the program, not of the user: `restore` puts the terminal back and
// flushes the printer, then one line goes to `errors` and the status is 70
// (an internal software error).
int RunWithLastResort(const std::function<int()>& session, const std::function<void()>& restore,
                      std::ostream& errors);

}  // namespace prepay
