/*
 * Turns the probe's argument list into an Options in one pass from left to right: flags before
 * "--" overwrite the defaults, and everything after it becomes the command. What is required is
 * checked only when the pass is over, so the flags may come in any order.
 */
#include "Options.h"

#include <stdexcept>

namespace probe {

namespace {

const char* const kUsage =
    "usage: bench_probe --audio-file FIFO [--preload LIB] [--input EVENTS] [--input-interval MS]\n"
    "                   [--sweep EVENTS] [--sweep-interval MS] [--idle] [--idle-wait MS] [--idle-span MS]\n"
    "                   [--click X,Y] [--sound WAV] [--settle MS]\n"
    "                   -- PROGRAM [ARGS...]";

// "88,195" is cut at its first comma into x = 88 and y = 195; text without a comma throws the
// usage message.
ClientPoint ParsePoint(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) throw std::invalid_argument(kUsage);
  return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options options;
  int at = 1;
  // Moves `at` onto the flag's value, so that the loop's own ++at then lands on the next flag. The
  // value is taken as it stands, even if it looks like a flag.
  auto value = [&]() -> std::string {
    if (at + 1 >= argc) throw std::invalid_argument(kUsage);
    return argv[++at];
  };
  for (; at < argc; ++at) {
    const std::string flag = argv[at];
    if (flag == "--") {
      for (++at; at < argc; ++at) options.command.emplace_back(argv[at]);
      break;
    }
    if (flag == "--input") options.inputEvents = std::stoi(value());
    else if (flag == "--input-interval") options.inputIntervalMs = std::stod(value());
    else if (flag == "--sweep") options.sweepEvents = std::stoi(value());
    else if (flag == "--sweep-interval") options.sweepIntervalMs = std::stod(value());
    else if (flag == "--idle") options.idle = true;
    else if (flag == "--idle-wait") options.idleWaitMs = std::stod(value());
    else if (flag == "--idle-span") options.idleSpanMs = std::stod(value());
    else if (flag == "--click") options.click = ParsePoint(value());
    else if (flag == "--sound") options.sound = value();
    else if (flag == "--audio-file") options.audioFile = value();
    else if (flag == "--preload") options.preload = value();
    else if (flag == "--settle") options.settleMs = std::stod(value());
    else throw std::invalid_argument(kUsage);
  }
  // Without "--" the command stays empty, so that ends here as well.
  if (options.command.empty() || options.audioFile.empty()) throw std::invalid_argument(kUsage);
  return options;
}

}  // namespace probe
