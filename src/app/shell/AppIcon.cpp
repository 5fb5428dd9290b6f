#include "shell/AppIcon.h"

#include "shell/DeferredIcon.h"

// The icon's pictures live in the static library; their registration must be pulled in
// by name.
static void InitAppIconResources() {
  Q_INIT_RESOURCE(app_icon);
}

namespace pelio {

QIcon ApplicationIcon() {
  // Decoded when first drawn: offscreen and on many desktops the window icon never is.
  return DeferredIcon({[] {
                         static const bool registered = (InitAppIconResources(), true);
                         (void)registered;
                         QIcon icon;
                         for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
                           icon.addFile(QStringLiteral(":/appicon/pelioscene-%1.png").arg(size), QSize(size, size));
                         return icon;
                       },
                       {}});
}

}  // namespace pelio
