// The tests' one printer behind a port: a sink that records what reaches it
// and behaves as its TestPrinter says (slow, out of paper, failing, unplugged,
// off line for a while). The test owns the TestPrinter and reads it; the port
// owns the TestSink.
//
//   TestPrinter printer;
//   printer.fail_after = 10;  // takes ten bytes, then fails until a retry
//   platform::BindPrinterPort(0, std::make_unique<TestSink>(printer));
#pragma once

#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer_ports.h"

struct TestPrinter {
  // What it saw.
  std::vector<std::uint8_t> received;  // every byte it took, in order
  int accepts = 0;                     // calls of Accept
  int readings = 0;                    // status readings (StatusFlags)
  int idles = 0;
  int finishes = 0;
  int faults = 0;  // deliveries refused or cut short, busy answers while off

  // How it takes bytes: at most limits[i] at the i-th Accept (all once the
  // list is used up), never more than take_at_most (0: no limit), and
  // nothing at every fail_every-th Accept (0: never).
  std::deque<std::size_t> limits;
  std::size_t take_at_most = 0;
  int fail_every = 0;

  // Its status bits; out of paper (20h) for the reading numbered
  // paper_out_reading (1 = the first, 0 = never).
  std::uint8_t flags = 0;
  int paper_out_reading = 0;

  // Off line: once it holds outage_after bytes, the next outage_calls
  // questions (deliveries and busy tests) find it off: it takes nothing and
  // reads busy, and waiting for it is not worth while.
  std::size_t outage_after = std::numeric_limits<std::size_t>::max();
  int outage_calls = 0;
  // Whether the port may wait for it (WaitReady) while it is on; a printer
  // that cannot be waited for makes the port stop waiting at once.
  bool can_wait = false;

  // Unplugged: once it has taken fail_after bytes it fails (a write error,
  // EIO, on target) until a retry; failing_retries retries fail again. At
  // the failure the last give_back bytes it took come back to the port.
  std::optional<std::size_t> fail_after;
  int failing_retries = 0;
  std::size_t give_back = 0;
  std::string target = "/dev/test";

  // Run once, when it has taken hook_at bytes: the test's hand in the middle
  // of a run.
  std::size_t hook_at = 0;
  std::function<void()> hook;

  std::string Text() const { return {received.begin(), received.end()}; }
};

class TestSink : public platform::PrinterSink {
 public:
  explicit TestSink(TestPrinter& printer) : p_(printer) {}

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    ++p_.accepts;
    if (failed_ || Off()) return 0;
    if (p_.fail_every > 0 && p_.accepts % p_.fail_every == 0) {
      ++p_.faults;
      return 0;
    }
    std::size_t take = count;
    if (!p_.limits.empty()) {
      take = std::min(take, p_.limits.front());
      p_.limits.pop_front();
    }
    if (p_.take_at_most > 0 && take > p_.take_at_most) {
      take = p_.take_at_most;
      ++p_.faults;
    }
    if (p_.fail_after && !retried_) take = std::min(take, *p_.fail_after - taken_before_failure_);
    p_.received.insert(p_.received.end(), bytes, bytes + take);
    if (p_.fail_after && !retried_) {
      taken_before_failure_ += take;
      if (taken_before_failure_ == *p_.fail_after) failed_ = true;
    }
    if (p_.hook && p_.received.size() >= p_.hook_at) std::exchange(p_.hook, nullptr)();
    return take;
  }
  std::uint8_t StatusFlags() override {
    ++p_.readings;
    return static_cast<std::uint8_t>(p_.flags | (p_.readings == p_.paper_out_reading ? 0x20 : 0));
  }
  bool Busy() override { return Off(); }
  bool WaitReady(int) override { return p_.can_wait && outage_left_ == 0; }
  bool Failed() override { return failed_; }
  void Retry() override {
    if (!failed_) return;
    failed_ = p_.failing_retries-- > 0;
    retried_ = !failed_;
  }
  std::vector<std::uint8_t> TakeBack() override {
    const std::size_t back = std::min(p_.give_back, p_.received.size());
    std::vector<std::uint8_t> bytes(p_.received.end() - static_cast<std::ptrdiff_t>(back),
                                    p_.received.end());
    p_.received.resize(p_.received.size() - back);
    return bytes;
  }
  platform::PrinterTrouble Trouble() override {
    platform::PrinterTrouble trouble;
    trouble.target = p_.target;
    if (failed_) {
      trouble.fault = platform::PrinterFault::kWriteFailed;
      trouble.error_number = EIO;
    }
    return trouble;
  }
  void Idle() override { ++p_.idles; }
  void Finish() override { ++p_.finishes; }

 private:
  // Each question to a printer that is off uses up one call of the outage.
  bool Off() {
    if (!outage_started_ && p_.received.size() >= p_.outage_after) {
      outage_started_ = true;
      outage_left_ = p_.outage_calls;
    }
    if (outage_left_ == 0) return false;
    --outage_left_;
    ++p_.faults;
    return true;
  }

  TestPrinter& p_;
  bool failed_ = false;
  bool retried_ = false;  // a retry succeeded: it takes everything from then on
  std::size_t taken_before_failure_ = 0;
  bool outage_started_ = false;
  int outage_left_ = 0;
};
