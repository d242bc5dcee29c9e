# Installation and packaging rules (to be written).
