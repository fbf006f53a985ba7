// The program's state as a whole. Each subsystem keeps its state in one
// struct declared in its own header (struct FooState, one instance Foo) and
// registers the reset of it here, from the file that defines the instance:
//
//   const platform::StateReset kReset{ResetFooState};
//
// ResetProgramState() then puts back all the state of the subsystems linked
// into the program, as it is before start-up. The scripted machine runs it
// on every Start, and tests, fuzz targets and benchmarks use it instead of
// resets of their own.
#pragma once

namespace platform {

// Registers a reset when constructed; declare one at namespace scope.
class StateReset {
 public:
  explicit StateReset(void (*reset)());
};

// Runs every registered reset. The resets are independent of each other, so
// their order does not matter.
void ResetProgramState();

}  // namespace platform
