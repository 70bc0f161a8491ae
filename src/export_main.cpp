#include <iostream>
#include <string>
#include <vector>

#include "export_command/export_command.h"

// The export on its own: `prepay export ...` runs this program, so that an
// interactive session never loads the libraries only the PDF needs.
int main(int argc, char** argv) {
  return prepay::RunExport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
