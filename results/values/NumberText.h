#pragma once
// The numbers in the value systems' texts as printf writes them with %d,
// %Nd and %0Nd, made without printf: a list prints thousands of shots, each
// a text of its own.
#include <string>

namespace results::values {

// The format's text with its %d conversions (a width, zero padding) filled
// with a and then b; any other conversion is left to printf.
std::string NumberText(const char* format, int a, int b = 0);

}  // namespace results::values
