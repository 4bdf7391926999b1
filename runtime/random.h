// SPDX-License-Identifier: MIT
// The program's pseudo-random sequence.
#pragma once

namespace rt {

// The next number of the sequence: a multiple of 2^-24 from 0 to below 1, so exact in
// single precision. Every run starts the sequence from the same place and the program
// never reseeds it; each call continues where the last one stopped.
float nextRandom();

} // namespace rt
