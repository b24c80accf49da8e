// Benchmarks of the inclined screen.
