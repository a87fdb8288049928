#pragma once
// Facts about the machine and the running application. None of these throws: a value that
// cannot be read gives the default named with it.

#include <cstdint>
#include <string>

namespace win
{
// The system-version tests of the original platform: every Linux desktop has what they
// guard, so each answers true.
bool OsVersionIsLeopardOrGreater();
bool OsVersionIsSnowLeopardOrGreater();
bool OsVersionIsLionOrGreater();
bool OsVersionIsMountainLionOrGreater();

// True when the kernel's machine is a 64-bit one (uname); false when it cannot be read.
bool Is64bitKernel();
// Processors online; 1 when unknown.
int NumberOfProcessors();
// Distinct physical cores of /proc/cpuinfo; 1 when unknown.
int NumberOfPhysicalProcessors();
// The first "cpu MHz" of /proc/cpuinfo in GHz; 0 when unknown.
float ProcessorSpeedInGHz();
// Total memory (sysinfo) in KiB; 0 when unknown.
std::uint32_t RamSizeKilobytes();
// The first "model name" of /proc/cpuinfo; empty when unknown.
std::wstring ProcessorType();
// The product name of /sys/class/dmi/id; empty when unknown.
std::wstring MachineModel();
// True when a battery of /sys/class/power_supply is discharging.
bool LaptopIsRunningOnBattery();

// "Linux <major>.<minor>.<patch> kernel <system name> <release>" (uname); the numbers are
// those of the kernel release, 0 when they cannot be read.
std::wstring OsStr();
// "<machine> <model> <machine> <processors> CPU(s)".
std::wstring ProcessorStr();

// True when the environment holds APP_SANDBOX_CONTAINER_ID.
bool IsAppSandboxed();
} // namespace win
