#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "client_edition/client_edition.h"
#include "export_command/export_command.h"

// The export with PDFs: `prepay export ...` runs this program for a PDF, so
// that neither a session nor a text, CSV or JSON export loads the libraries
// only the PDF needs.
int main(int argc, char** argv) {
  prepay::PlanDocumentWriter writer;
  return prepay::RunExport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                           std::ref(writer));
}
