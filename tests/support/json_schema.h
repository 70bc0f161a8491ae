#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace prepay::testing {

// The JSON Schema of what `prepay export` writes as .json.
inline std::filesystem::path PlanSchemaPath() {
  return std::filesystem::path(PREPAY_SOURCE_DIR).parent_path() / "docs" / "plan.schema.json";
}

namespace detail {

// A word the shell passes on as it is.
inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Checks the schema itself, then the document, dates and all; prints every
// problem, one a line, each with where in the document it is.
inline constexpr const char* kValidator = R"(
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1], encoding='utf-8'))
document = json.load(open(sys.argv[2], encoding='utf-8'))
cls = jsonschema.validators.validator_for(schema)
cls.check_schema(schema)
validator = cls(schema, format_checker=cls.FORMAT_CHECKER)
for error in sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.path))):
    print('/' + '/'.join(map(str, error.path)) + ': ' + error.message)
)";

}  // namespace detail

// Why the JSON file does not match the schema (python3-jsonschema, JSON Schema
// draft 2020-12 or draft-07 as the schema says): one problem a line, or ""
// when it matches.
inline std::string JsonSchemaProblems(const std::filesystem::path& json,
                                      const std::filesystem::path& schema = PlanSchemaPath()) {
  const std::string command = "python3 -c " + detail::ShellQuoted(detail::kValidator) + " " +
                              detail::ShellQuoted(schema.string()) + " " +
                              detail::ShellQuoted(json.string()) + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return "cannot run python3";
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (status != 0 && out.empty())
    out = "python3 ended with status " + std::to_string(WEXITSTATUS(status));
  return out;
}

}  // namespace prepay::testing
