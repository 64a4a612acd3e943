// How many threads the arithmetic of large pieces may use: STEADYX's large
// models, ANALYX's transform and COVRUN's ensemble all ask here, so that one
// setting rules every program. The environment's ESTIMO_THREADS, when it is a
// whole number of 1 or more, is the count; otherwise the machine's hardware
// threads (1 when the machine does not say). The count never exceeds most.
//
// The results do not depend on the count: each program splits its work so
// that every piece is computed as it would be alone.
//
// Threads: any thread (it reads the environment, which no program changes).
#pragma once

namespace common {

int ThreadCount(int most);

}  // namespace common
