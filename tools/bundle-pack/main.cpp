/*
 * Hands the arguments after the program name to Run and exits with its result.
 */
#include "tools/bundle-pack/BundlePacker.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return BundlePack::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
