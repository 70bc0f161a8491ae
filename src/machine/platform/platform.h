#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "machine/printing/printer_device.h"
#include "machine/screen/screen.h"

namespace prepay {

// A key event: an ordinary character (code 1..255), or an extended key
// (code 0 and its scan code).
struct KeyEvent {
  uint8_t code = 0;
  uint8_t scan = 0;
  static KeyEvent Char(uint8_t c) { return {c, 0}; }
  static KeyEvent Extended(uint8_t scanCode) { return {0, scanCode}; }
  bool operator==(const KeyEvent&) const = default;
};

// Scan codes of the extended keys the program acts on or recognises.
namespace scan {
inline constexpr uint8_t ShiftTab = 15;
inline constexpr uint8_t F1 = 59;
inline constexpr uint8_t F10 = 68;
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PageUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PageDown = 81;
inline constexpr uint8_t Insert = 82;
inline constexpr uint8_t Delete = 83;
inline constexpr uint8_t F11 = 133;
inline constexpr uint8_t F12 = 134;
}  // namespace scan

// Thrown from the platform when the session must end wherever it stands: the
// scripted keys ran out, the terminal went away, or the user interrupted.
struct SessionEnded {
  int exitStatus = 0;
};

// The machine the program stands on.
class Platform {
 public:
  virtual ~Platform() = default;

  // The next key event, or nothing when none is waiting. Never blocks.
  virtual std::optional<KeyEvent> PollKey() = 0;
  // Shows the screen, then blocks until something may have changed: a key,
  // a resize, a signal, a printer command moving on, or `longest` has passed
  // (without it, nothing else ends the wait). This is how every wait stays
  // idle: a waiting program is asleep.
  virtual void Idle(const Screen& screen, std::optional<std::chrono::milliseconds> longest) = 0;
  // Shows the screen as it stands (the terminal repaints what changed).
  virtual void Show(const Screen& screen) = 0;
  // Time of day in seconds since midnight.
  virtual float SecondsSinceMidnight() = 0;
  // The printer device: reached independently of any report channel.
  virtual PrinterDevice& Printer() = 0;
};

}  // namespace prepay
