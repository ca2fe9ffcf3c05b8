#pragma once

// Costs within the client, each against a baseline timed by turns with it.
namespace kq::bench {

// Creating, reading back and disposing of a 1,000,000-Double array, against two memcpys of it: one
// into new memory, as creating does, and one into memory that exists, as reading back does.
double ArrayAgainstMemcpy();

// QRBNewVariableCollection and then QRBGetVariables of 10,000 variables, against those of 1,000,
// each in a folder of its own in `process`.
double CollectionGrowth(const char* process);

}  // namespace kq::bench
