#pragma once
// The model's classes by name, for headers that only pass them around.
namespace pelio {

class CSceneObject;
class CSceneInfo;
class CElementsLibrary;
class CElement;
class CImageElement;
class CSoundElement;
class CSceneContainer;
class CBackground;
class CActionList;
class CAction;
class CSceneImage;
class CKeyFrame;
class ISceneHost;
class ISoundPlayer;

}  // namespace pelio
