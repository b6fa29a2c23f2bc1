# SPDX-License-Identifier: MIT
"""Helpers of the Python test drivers and the benchmarks; a driver finds
them by putting the tests folder first on its path."""
