#pragma once

#include <cstdint>

#include "compute/payment_solver.h"
#include "compute/schedule_builder.h"
#include "model/mortgage_model.h"

namespace prepay::testing {

// The loan the graphs are checked on: 100,000.00 over 360 months at 10 %, next
// payment 12/15/1995, with the given extra every month.
inline MortgageModel ReferenceLoan(int16_t extra) {
  MortgageModel model;
  MortgageRecord& record = model.record;
  record.originalBalance = 100000;
  record.termMonths = 360;
  record.interestRate = 10;
  record.paymentsMade = 0;
  record.outstandingBalance = 100000;
  record.entryMonth = 12;
  record.entryDay = 15;
  record.entryYear = 1995;
  record.optionalExtraPayment = extra;
  record.lumpSumAnswer = "N";
  for (int month = 1; month <= record.termMonths; ++month) model.extraPayments(month) = extra;
  PaymentSolver(record);
  ScheduleBuilder(model);
  return model;
}

}  // namespace prepay::testing
