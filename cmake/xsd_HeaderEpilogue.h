// End of the generated declarations: the project's warnings hold again.
#pragma GCC diagnostic pop
