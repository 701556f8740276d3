"""The art kit: palette, rounded shapes, rigs, clips and export, shared by every model script."""
