// GoogleTest and GoogleMock, which every test file parses, compiled once for the tests
// (cmake/precompiled_headers.cmake). A test still includes what it uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>
