/*
 * Holds the fixed tables that link query keys, list positions, path templates and model parts.
 * Each table is a function-local static built on its first call; the language makes that first
 * build safe across threads. Every string is a view of a literal, so the returned references and
 * views stay valid for the whole process.
 */
#include "avatar/PartTables.h"

namespace avatar {

const std::vector<PartKey>& avatarKeys() {
    // Each entry pairs the bridge query key with the look's key, and every look key appears
    // exactly once.
    static const std::vector<PartKey> keys = {
        {"trophy", "Trophy"},      {"front", "Front"},          {"body", "Body"},
        {"body_acc1", "BodyAcc1"}, {"body_acc2", "BodyAcc2"},   {"hair_acc1", "HairAcc1"},
        {"hair_acc2", "HairAcc2"}, {"face_acc1", "FaceAcc1"},   {"face_acc2", "FaceAcc2"},
        {"back_acc1", "BackAcc1"}, {"back_acc2", "BackAcc2"},   {"bg", "Background"},
        {"hair", "Hair"},          {"face", "Face"},            {"skin", "Skin"},
        {"height", "Height"},      {"group", "Group"},          {"pose", "Pose"},
    };
    return keys;
}

// The positions follow the first fourteen entries of avatarKeys in the same order, so the third
// value of "avatar_data" sets Body.
const std::vector<std::string_view>& avatarDataKeys() {
    // Skin, height, group and pose are set only by their own query keys.
    static const std::vector<std::string_view> keys = {
        "Trophy",   "Front",    "Body",     "BodyAcc1", "BodyAcc2",   "HairAcc1", "HairAcc2",
        "FaceAcc1", "FaceAcc2", "BackAcc1", "BackAcc2", "Background", "Hair",     "Face",
    };
    return keys;
}

// This order differs from avatarKeys: the body accessories come last, followed by BodyBust, which
// no query key sets.
const std::vector<std::string_view>& moveFlagKeys() {
    static const std::vector<std::string_view> keys = {
        "HairAcc1", "HairAcc2", "FaceAcc1", "FaceAcc2", "BackAcc1",
        "BackAcc2", "BodyAcc1", "BodyAcc2", "BodyBust",
    };
    return keys;
}

// The list order is the request order, so the model and then the motion index are requested after
// every texture, and the index's motion files follow it. The Skin placeholder appears twice in
// template 9 and the Pose placeholder is zero-padded to four digits.
const std::vector<PartTemplate>& partTemplates() {
    // The back layers of the second hair and body accessories come before
    // those of the first (12 before 13, 17 before 18): the model's slots are
    // numbered that way.
    static const std::vector<PartTemplate> templates = {
        {0, "mesh2d/trophy/[Trophy:%d].png"},
        {1, "mesh2d/front/[Front:%d].png"},
        {2, "mesh2d/body_acc/front/[BodyAcc1:%d]_f.png"},
        {3, "mesh2d/body_acc/front/[BodyAcc2:%d]_f.png"},
        {4, "mesh2d/hair_acc/front/[HairAcc1:%d]_f.png"},
        {5, "mesh2d/hair_acc/front/[HairAcc2:%d]_f.png"},
        {6, "mesh2d/hair/front/[Hair:%d]_f.png"},
        {7, "mesh2d/face_acc/[FaceAcc1:%d].png"},
        {8, "mesh2d/face_acc/[FaceAcc2:%d].png"},
        {9, "mesh2d/face/[Group:%d]/[Skin:%d]/[Face:%d]_[Skin:%d].png"},
        {10, "mesh2d/body/front/[Skin:%d]/[Body:%d]_[Skin:%d]_f.png"},
        {11, "mesh2d/hair/back/[Hair:%d]_b.png"},
        {12, "mesh2d/hair_acc/back/[HairAcc2:%d]_b.png"},
        {13, "mesh2d/hair_acc/back/[HairAcc1:%d]_b.png"},
        {14, "mesh2d/body/back/[Body:%d]_b.png"},
        {15, "mesh2d/back_acc/[BackAcc1:%d].png"},
        {16, "mesh2d/back_acc/[BackAcc2:%d].png"},
        {17, "mesh2d/body_acc/back/[BodyAcc2:%d]_b.png"},
        {18, "mesh2d/body_acc/back/[BodyAcc1:%d]_b.png"},
        {19, "mesh2d/bg/[Background:%d].png"},
        {kModelNumber, "mesh2d/moc/[Pose:%04d]_[Group:%d]_[Height:%d][].moc"},
        {kMotionIndexNumber, "mesh2d/mtn/[][Pose:%04d]/[Pose:%04d][]_motion.json"},
    };
    return templates;
}

// Two entries have no still part and eight have one, so partOpacities yields 2 + 8 × 2 = 18
// opacities; Body, Hair, Face and Background have no entry here.
const std::vector<PartVisibility>& partVisibilities() {
    static const std::vector<PartVisibility> parts = {
        {"Trophy", "PARTS_TROPHY", ""},
        {"Front", "PARTS_FRONT_ACC", ""},
        {"BodyAcc1", "PARTS_BODY_ACC1", "PARTS_BODY_ACC1_OFF"},
        {"BodyAcc2", "PARTS_BODY_ACC2", "PARTS_BODY_ACC2_OFF"},
        {"HairAcc1", "PARTS_HAIR_ACC1", "PARTS_HAIR_ACC1_OFF"},
        {"HairAcc2", "PARTS_HAIR_ACC2", "PARTS_HAIR_ACC2_OFF"},
        {"FaceAcc1", "PARTS_FACE_ACC1", "PARTS_FACE_ACC1_OFF"},
        {"FaceAcc2", "PARTS_FACE_ACC2", "PARTS_FACE_ACC2_OFF"},
        {"BackAcc1", "PARTS_BACK_ACC1", "PARTS_BACK_ACC1_OFF"},
        {"BackAcc2", "PARTS_BACK_ACC2", "PARTS_BACK_ACC2_OFF"},
    };
    return parts;
}

}  // namespace avatar
