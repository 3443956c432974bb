#include "IoTestUtil.h"

std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(ARBOLIN_FIXTURES_DIR) + "/" + name);
}
