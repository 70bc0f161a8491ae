// The interactive plan's WebAssembly module: the page writes a request into
// the buffer it asked for, and reads the answer where plan_answer points.
#include <cstddef>
#include <string>

#include "export/plan_engine.h"

namespace {

std::string request;
std::string answer;

}  // namespace

extern "C" {

__attribute__((export_name("plan_request_buffer"))) char* PlanRequestBuffer(std::size_t size) {
  request.assign(size, '\0');
  return request.data();
}

// The answer to the request written into the buffer, NUL-ended.
__attribute__((export_name("plan_answer"))) const char* PlanAnswer() {
  answer = prepay::AnswerPlanRequest(request);
  return answer.c_str();
}

__attribute__((export_name("plan_answer_size"))) std::size_t PlanAnswerSize() {
  return answer.size();
}
}
