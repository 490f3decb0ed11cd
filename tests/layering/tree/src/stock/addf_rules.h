// A rules header of the stock layer.
