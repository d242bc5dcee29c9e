# Install and package checks (to be written).
