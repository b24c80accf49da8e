// Benchmarks of the horizontal screen.
