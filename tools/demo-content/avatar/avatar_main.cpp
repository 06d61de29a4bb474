// Writes the demo avatar's files below the application host's image
// directory: pelora_demo_avatar_content IMGDIR (files land in IMGDIR/mesh2d).
#include <cstdio>

#include "tools/demo-content/avatar/AvatarContent.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMGDIR\n", argv[0]);
        return 2;
    }
    return demoavatar::writeAvatarContent(argv[1]) ? 0 : 1;
}
