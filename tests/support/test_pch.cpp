// The object that carries the test code's precompiled header (GoogleTest and the standard
// library headers that nearly every test file includes); every test program reuses it.
