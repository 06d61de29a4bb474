/*
 * Assembles one demo avatar model for a pose, group and height. A skeleton part holds every
 * deformer: affine frames for feet, waist, head, arms and the swaying accessory anchors, plus a
 * breathing grid over the torso. The other parts hang their meshes on those frames by id. Pose
 * changes the lean, tilt and arm angles, height only the root's scale, and group only the eye
 * boxes. Each accessory from accessorySlots becomes a visible swaying part and a hidden still
 * "_OFF" copy, anchored by its key's prefix.
 */
#include "tools/demo-content/avatar/AvatarModel.h"

#include "tools/demo-content/avatar/AvatarMeshes.h"
#include "tools/demo-content/avatar/AvatarSlots.h"

namespace demoavatar {
namespace {

using modelwriter::GridDeformer;
using modelwriter::Mesh;
using modelwriter::Part;

// Pivot values shared by the sway and bust parameters, matching their -1 ... 1 ranges.
const std::vector<float> kSwing = {-1, 0, 1};

// The frames of the skeleton: feet, waist, head, arms and the swaying
// anchors of the accessories that move.
const Frame kRoot{"D_ROOT", design::kFeet};
const Frame kBody{"D_BODY", design::kWaist};
const Frame kHeadFrame{"D_HEAD", design::kNeck};
const Frame kArmRight{"D_ARM_R", design::kShoulderRight};
const Frame kArmLeft{"D_ARM_L", design::kShoulderLeft};
// Sway anchors: accessories hung on these frames rotate or shift about these board points.
const Frame kSwayHair{"D_SWAY_HAIR", {320, 200}};
const Frame kSwayFace{"D_SWAY_FACE", {320, 350}};
const Frame kSwayBody{"D_SWAY_BODY", {320, 480}};
const Frame kSwayBackRight{"D_SWAY_BACK_R", {300, 520}};
const Frame kSwayBackLeft{"D_SWAY_BACK_L", {340, 520}};
const char* kBustGrid = "D_BUST_WARP";

// Breathing: the chest row of a 2 x 4 grid over the torso rises with the bust.
GridDeformer bustGrid() {
    GridDeformer grid;
    grid.id = kBustGrid;
    grid.parent = kBody.id;
    grid.columns = 2;
    grid.rows = 4;
    grid.pivots = {{"PARAM_BUST", kSwing, std::nullopt}};
    const Rect t = design::kTorso;
    for (float bust : kSwing) {
        std::vector<float> points;
        for (int j = 0; j <= 4; ++j) {
            for (int i = 0; i <= 2; ++i) {
                float x = t.x0 + t.width() * static_cast<float>(i) / 2;
                float y = t.y0 + t.height() * static_cast<float>(j) / 4;
                // Only row 1, a quarter down the torso at y 555, moves. At bust 1 its middle point
                // rises 16 units to 539, and its outer points rise 9 and move 4 outward, to x 196
                // and 444.
                if (j == 1) y -= bust * (i == 1 ? 16.0f : 9.0f);
                if (j == 1 && i != 1) x += (i == 0 ? -4.0f : 4.0f) * bust;
                // Grid points are stored relative to the waist, the grid's parent frame.
                points.insert(points.end(), {x - kBody.origin.x, y - kBody.origin.y});
            }
        }
        grid.points.push_back(points);
    }
    return grid;
}

// Pose 2 leans, tilts her head and has her right arm up and her left arm out.
Part skeleton(int pose, int height) {
    const bool second = pose == 2;
    // Height 1 scales the whole figure to 0.88 about the feet, because every other frame hangs
    // under the root.
    const float scale = height == 2 ? 1.0f : 0.88f;
    Part part;
    part.id = "PARTS_SKELETON";
    const float lean = second ? -3.0f : 0.0f, tilt = second ? 7.0f : 0.0f;
    // One-value Poses set rotation only, so the body turns lean ± 4 degrees over -10 ... 10 and
    // the head turns tilt ± 9 over -30 ... 30. On the face anchor, {0, 0, -7} is a vertical shift
    // of 7 units, not a rotation. The two back anchors rotate in opposite directions.
    part.deformers = {
        affine(kRoot, kModelSpace, "", {}, {{0, 0, 0, scale}}),
        affine(kBody, kRoot, "PARAM_BODY_ANGLE_X", {-10, 0, 10}, {{lean - 4}, {lean}, {lean + 4}}),
        affine(kHeadFrame, kBody, "PARAM_ANGLE_X", {-30, 0, 30}, {{tilt - 9}, {tilt}, {tilt + 9}}),
        affine(kArmRight, kBody, "PARAM_ARM_R", {0, 1}, second ? std::vector<Pose>{{140}, {170}}
                                                               : std::vector<Pose>{{9}, {150}}),
        affine(kArmLeft, kBody, "", {}, {{second ? -32.0f : -9.0f}}),
        affine(kSwayHair, kHeadFrame, "PARAM_ACC_SWAY", kSwing, {{-9}, {0}, {9}}),
        affine(kSwayFace, kHeadFrame, "PARAM_ACC_SWAY", kSwing, {{0, 0, -7}, {0}, {0, 0, 7}}),
        affine(kSwayBody, kBody, "PARAM_ACC_SWAY", kSwing, {{-6}, {0}, {6}}),
        affine(kSwayBackRight, kBody, "PARAM_ACC_SWAY", kSwing, {{12}, {0}, {-12}}),
        affine(kSwayBackLeft, kBody, "PARAM_ACC_SWAY", kSwing, {{-12}, {0}, {12}}),
    };
    // The grid goes in after kBody, the frame it hangs under.
    part.deformers.push_back(bustGrid());
    return part;
}

Part part(const std::string& id, std::vector<Mesh> meshes, bool visible = true) {
    Part p;
    p.id = id;
    p.visible = visible;
    p.meshes = std::move(meshes);
    return p;
}

Mesh eye(const std::string& id, const char* param, Rect open, bool mirrored) {
    // The closed eye is a 6-unit strip centred 70% down the open box. For eyeRight(1) that is 316
    // + 70 × 0.7 = 365, so 362 ... 368. Pivot value 0 uses the strip and 1 the open box.
    const float closeY = open.y0 + open.height() * design::kEyeCloseAt;
    const Rect closed{open.x0, closeY - 3, open.x1, closeY + 3};
    return pivotQuadMesh(id, kHeadFrame, param, {0, 1}, {closed, open}, atlas::kFaceEye, kSlotFace,
                         kOrderEyes, mirrored);
}

std::vector<Part> bodyAndFace(int group) {
    const Rect mouth = design::kMouth;
    // The shut mouth is a thin strip 4 units in from each side around kMouthClosedY; pivot 0 uses
    // it.
    const Rect shut{mouth.x0 + 4, design::kMouthClosedY - 2, mouth.x1 - 4, design::kMouthClosedY + 3};
    Mesh blush = quadMesh("D_SHY", kHeadFrame, design::kCheekRight, atlas::kFaceCheek, kSlotFace, kOrderBlush);
    // Only this mirrored left cheek's points and uvs are used; they are appended to the right
    // cheek so one mesh shows both.
    const Mesh other = quadMesh("", kHeadFrame, design::kCheekLeft, atlas::kFaceCheek, kSlotFace, 0, true);
    blush.points[0].insert(blush.points[0].end(), other.points[0].begin(), other.points[0].end());
    blush.uvs.insert(blush.uvs.end(), other.uvs.begin(), other.uvs.end());
    // The second cheek's triangles index its four points, which follow the first quad's 0 ... 3.
    blush.indices.insert(blush.indices.end(), {4, 5, 6, 5, 7, 6});
    // The arm meshes use a frame with origin (0, 0) because kArm is already in arm-deformer space.
    // The torso is a 4 x 8 grid in the bust grid's unit square. Blush and sweat start hidden.
    return {
        part("PARTS_BG", {quadMesh("D_BG", kModelSpace, design::kBackground, kWhole, kSlotBackground, kOrderBackground)}),
        part("PARTS_BODY",
             {quadMesh("D_BODY_BACK", kBody, design::kBodyBack, kWhole, kSlotBodyBack, kOrderBodyBack),
              unitGridMesh("D_TORSO", kBustGrid, 4, 8, atlas::kBodyTorso, kSlotBody, kOrderTorso),
              quadMesh("D_ARM_R_MESH", {kArmRight.id, {0, 0}}, design::kArm, atlas::kBodyArm, kSlotBody, kOrderArms),
              quadMesh("D_ARM_L_MESH", {kArmLeft.id, {0, 0}}, design::kArm, atlas::kBodyArm, kSlotBody, kOrderArms,
                       true)}),
        part("PARTS_HAIR",
             {quadMesh("D_HAIR_BACK", kHeadFrame, design::kHairBack, kWhole, kSlotHairBack, kOrderHairBack),
              quadMesh("D_HAIR_FRONT", kHeadFrame, design::kHead, kWhole, kSlotHairFront, kOrderHairFront)}),
        part("PARTS_FACE",
             {quadMesh("D_FACE", kHeadFrame, design::kHead, atlas::kFaceHead, kSlotFace, kOrderFace),
              eye("D_EYE_R", "PARAM_EYE_R_OPEN", design::eyeRight(group), false),
              eye("D_EYE_L", "PARAM_EYE_L_OPEN", design::eyeLeft(group), true),
              pivotQuadMesh("D_MOUTH", kHeadFrame, "PARAM_MOUTH_OPEN_Y", {0, 1}, {shut, mouth}, atlas::kFaceMouth,
                            kSlotFace, kOrderMouth)}),
        part("PARTS_SHY_001", {blush}, false),
        part("PARTS_SWEAT", {quadMesh("D_SWEAT", kHeadFrame, design::kSweat, atlas::kFaceSweat, kSlotFace, kOrderSweat)},
             false),
    };
}

// An accessory's two parts: the one that sways and the one that stays still.
void addAccessory(std::vector<Part>& parts, const AccessorySlots& acc, const Frame& still, const Frame& moving) {
    // The swaying part comes first, visible, with plain ids. The still copy follows, hidden, with
    // "_OFF" on both its part id and its mesh ids.
    for (const bool sways : {true, false}) {
        const Frame& frame = sways ? moving : still;
        const std::string suffix = sways ? "" : "_OFF";
        std::vector<Mesh> meshes;
        for (const AccessoryLayer& layer : acc.layers) {
            meshes.push_back(quadMesh(layer.mesh + suffix, frame, layer.board, kWhole, layer.slot, layer.order,
                                      acc.mirrored));
        }
        parts.push_back(part(accessoryPart(acc.key) + suffix, std::move(meshes), sways));
    }
}

}  // namespace

const std::vector<ParamRange>& avatarParams() {
    static const std::vector<ParamRange> params = {
        {"PARAM_ANGLE_X", -30, 30, 0},  {"PARAM_BODY_ANGLE_X", -10, 10, 0}, {"PARAM_EYE_L_OPEN", 0, 1, 1},
        {"PARAM_EYE_R_OPEN", 0, 1, 1},  {"PARAM_MOUTH_OPEN_Y", 0, 1, 0},    {"PARAM_BUST", -1, 1, 0},
        {"PARAM_ARM_R", 0, 1, 0},       {"PARAM_ACC_SWAY", -1, 1, 0},
    };
    return params;
}

const std::vector<std::string>& accessoryKeys() {
    // Built once from the slot order, so the keys follow the order in which makeAvatarModel adds
    // accessory parts.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const AccessorySlots& acc : accessorySlots()) out.push_back(acc.key);
        return out;
    }();
    return keys;
}

// "HairAcc1" -> "PARTS_HAIR_ACC1".
std::string accessoryPart(const std::string& key) {
    std::string name = "PARTS_";
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // An underscore goes before every capital except the first, lowercase letters are raised,
        // and everything else, digits included, is copied; "BackAcc2" gives "PARTS_BACK_ACC2".
        if (i > 0 && c >= 'A' && c <= 'Z') name += '_';
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return name;
}

modelwriter::Model makeAvatarModel(int pose, int group, int height) {
    modelwriter::Model model;
    for (const ParamRange& p : avatarParams()) model.params.push_back({p.id, p.min, p.max, p.defaultValue});
    model.parts.push_back(skeleton(pose, height));
    for (Part& p : bodyAndFace(group)) model.parts.push_back(std::move(p));
    const std::vector<AccessorySlots> accs = accessorySlots();
    for (const AccessorySlots& acc : accs) {
        // rfind at 0 tests a prefix. Hair and face accessories stay with the head and the rest
        // with the body; a mirrored back accessory sways on the left anchor.
        const bool head = acc.key.rfind("Hair", 0) == 0, face = acc.key.rfind("Face", 0) == 0;
        const bool back = acc.key.rfind("Back", 0) == 0;
        const Frame& still = head || face ? kHeadFrame : kBody;
        const Frame& moving = head   ? kSwayHair
                              : face ? kSwayFace
                              : back ? (acc.mirrored ? kSwayBackLeft : kSwayBackRight)
                                     : kSwayBody;
        addAccessory(model.parts, acc, still, moving);
    }
    // The front accessory follows the root, so it is scaled by height but does not lean; the
    // trophy sits unscaled in model space.
    model.parts.push_back(part("PARTS_FRONT_ACC", {quadMesh("D_FRONT", kRoot, design::kFront, kWhole, kSlotFront, kOrderFront)}));
    model.parts.push_back(part("PARTS_TROPHY", {quadMesh("D_TROPHY", kModelSpace, design::kTrophy, kWhole, kSlotTrophy, kOrderTrophy)}));
    return model;
}

}  // namespace demoavatar
