// Benchmarks of the atwood screen.
