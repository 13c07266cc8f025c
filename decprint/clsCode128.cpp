#include "decprint/clsCode128.h"

namespace decprint {

platform::PagePicture clsCode128::BarcodePicture(const QString&, int) { return {}; }

}  // namespace decprint
