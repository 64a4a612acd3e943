// The one instance of COVRUN's program-wide record.
#include "covrun/state.h"

namespace covrun {

Covrun cv;

}  // namespace covrun
