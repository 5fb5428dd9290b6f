#pragma once
// Which scene images become objects of the runtime scene. Config.pvs defines exactly these
// and the script names exactly these, so the client never meets an object it lacks.
#include <string>
#include <vector>

namespace pelio {

class CPelioSceneDoc;
class CSceneImage;

// Live, with an element whose picture format the client can show.
bool IsRuntimeImage(const CSceneImage& image);

// The live images of the background and the live actions that are not runtime images,
// background first, each container front to back.
std::vector<const CSceneImage*> ImagesLeftOut(const CPelioSceneDoc& doc);

}  // namespace pelio
