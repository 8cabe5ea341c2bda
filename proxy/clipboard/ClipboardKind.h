#pragma once

// What a clipboard item holds; 19 is the empty item, no valid kind.
enum ClipboardKind : int
{
    ckFixture = 1,
    ckGroup = 2,
    ckGroupMember = 3,
    ckCueList = 4,
    ckCue = 5,
    ckCueStream = 6,
    ckCueChange = 7,
    ckStack = 8,
    ckStackItem = 9,
    ckStackList = 10,
    ckPlayback = 11,
    ckPersManufacturer = 12,
    ckPersModel = 13,
    ckPersMode = 14,
    ckPersSub = 15,
    ckPersWheel = 16,
    ckPersRange = 17,
    ckPersSlot = 18,
    ckNone = 19,
};
